// The start-up floor: a C++ program that does nothing, linked with the C++
// library like every program of ours.
int main() { return 0; }
