// Exits with the status given as argv[1].
#include <cstdlib>

int main(int argc, char** argv) { return argc == 2 ? std::atoi(argv[1]) : 2; }
