// Placeholder stand-in tool.
int main() { return 0; }
