"""How long the tests wait for what Wine does, and how."""

import time

# Wine's desktop once took 10 s to come up, having failed to start RpcSs
# first: every wait for a box or an editor allows that, and more.
SLOW_START = 30


def wait_until(condition, wait=SLOW_START):
    """Asks |condition| every 50 ms until it answers with a true value, for
    at most |wait| seconds; gives its last answer."""
    deadline = time.monotonic() + wait
    while True:
        answer = condition()
        if answer or time.monotonic() > deadline:
            return answer
        time.sleep(0.05)
