// Ends itself with the signal numbered argv[1], as its disposition allows.
#include <signal.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  ::raise(std::atoi(argv[1]));
  return 0;  // reached when the signal is ignored
}
