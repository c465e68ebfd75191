// Stands in for a tool that fails, in the end-to-end tests: does nothing and
// ends with exit code 1.

int main() { return 1; }
