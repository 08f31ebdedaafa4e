// Loaded with LD_PRELOAD into a program under test, it makes allocations
// fail as they do when memory runs out: each of at least
// JUX_FAIL_ALLOC_BYTES bytes that the thread named JUX_FAIL_ALLOC_THREAD
// asks for ("main": the process's first thread, whatever its name). Every
// other allocation goes to the C library as usual.
#include <errno.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

char g_thread[16];
std::size_t g_bytes = SIZE_MAX;

__attribute__((constructor)) void read_settings() {
  const char* thread = std::getenv("JUX_FAIL_ALLOC_THREAD");
  const char* bytes = std::getenv("JUX_FAIL_ALLOC_BYTES");
  if (thread == nullptr || bytes == nullptr) return;
  std::strncpy(g_thread, thread, sizeof g_thread - 1);
  g_bytes = std::strtoull(bytes, nullptr, 10);
}

bool fails(std::size_t size) {
  if (size < g_bytes) return false;
  if (std::strcmp(g_thread, "main") == 0) return ::syscall(SYS_gettid) == ::getpid();
  char name[16] = {};
  ::prctl(PR_GET_NAME, name);
  return std::strncmp(name, g_thread, 15) == 0;
}

void* refused() {
  errno = ENOMEM;
  return nullptr;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return fails(size) ? refused() : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) {
  std::size_t total = 0;
  if (!__builtin_mul_overflow(count, size, &total) && fails(total)) return refused();
  return __libc_calloc(count, size);
}

void* realloc(void* old, std::size_t size) { return fails(size) ? refused() : __libc_realloc(old, size); }

void* memalign(std::size_t alignment, std::size_t size) {
  return fails(size) ? refused() : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (fails(size)) return ENOMEM;
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"
