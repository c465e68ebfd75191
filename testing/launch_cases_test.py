"""The Python reader of launch_cases.txt keeps its grammar, as the C++ one
does (launcher/launch_cases_test.cc): the same malformed lines refused."""

from pathlib import Path

import pytest

from testing import launch_cases

MALFORMED = Path(__file__).resolve().parent / "launch_cases_malformed.txt"


def malformed_lines():
    lines = MALFORMED.read_text(encoding="utf-8").splitlines()
    return [(number, line) for number, line in enumerate(lines, 1)
            if line and not line.startswith("#")]


@pytest.mark.parametrize("number, line", malformed_lines(),
                         ids=[str(number) for number, _ in malformed_lines()])
def test_malformed_line_is_refused_by_its_number(number, line):
    with pytest.raises(launch_cases.MalformedLine,
                       match="line %d: " % number):
        launch_cases.parse(line, number)


def test_reading_a_table_stops_at_its_first_malformed_line():
    with pytest.raises(launch_cases.MalformedLine,
                       match="line %d: " % malformed_lines()[0][0]):
        launch_cases.read(MALFORMED)
