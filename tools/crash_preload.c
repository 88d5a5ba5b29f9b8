/* Loaded with LD_PRELOAD into a run of pitwright-cli by scripts/crashtest:
 * counts every call that can change a file (write, rename, copy, truncate,
 * unlink, sync, and the stdio calls that write through the C library's own
 * internal write) and kills the process with SIGKILL just before the Nth
 * (PW_CRASH_AT=N), so that no moment of a run is left to chance. With
 * PW_CRASH_COUNT=FILE the number of calls is written there at exit. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

static long calls;
static long crashAt = -1;

__attribute__((constructor)) static void setUp(void) {
    const char* at = getenv("PW_CRASH_AT");
    if (at)
        crashAt = atol(at);
}

__attribute__((destructor)) static void report(void) {
    const char* path = getenv("PW_CRASH_COUNT");
    if (!path)
        return;
    FILE* (*open)(const char*, const char*) = dlsym(RTLD_NEXT, "fopen");
    FILE* f = open(path, "w");
    if (f) {
        fprintf(f, "%ld\n", calls);
        fclose(f);
    }
}

static void count(void) {
    if (++calls == crashAt)
        raise(SIGKILL);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buf, size_t n) { count(); return NEXT(write)(fd, buf, n); }
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) { count(); return NEXT(pwrite)(fd, buf, n, at); }
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) { count(); return NEXT(pwrite64)(fd, buf, n, at); }
size_t fwrite(const void* p, size_t s, size_t n, FILE* f) { count(); return NEXT(fwrite)(p, s, n, f); }
int fflush(FILE* f) { count(); return NEXT(fflush)(f); }
int fclose(FILE* f) { count(); return NEXT(fclose)(f); }
int rename(const char* a, const char* b) { count(); return NEXT(rename)(a, b); }
int renameat(int fa, const char* a, int fb, const char* b) { count(); return NEXT(renameat)(fa, a, fb, b); }
int renameat2(int fa, const char* a, int fb, const char* b, unsigned fl) { count(); return NEXT(renameat2)(fa, a, fb, b, fl); }
int unlink(const char* p) { count(); return NEXT(unlink)(p); }
int unlinkat(int fd, const char* p, int fl) { count(); return NEXT(unlinkat)(fd, p, fl); }
int remove(const char* p) { count(); return NEXT(remove)(p); }
int ftruncate(int fd, off_t n) { count(); return NEXT(ftruncate)(fd, n); }
int ftruncate64(int fd, off_t n) { count(); return NEXT(ftruncate64)(fd, n); }
int truncate(const char* p, off_t n) { count(); return NEXT(truncate)(p, n); }
int fsync(int fd) { count(); return NEXT(fsync)(fd); }
int fdatasync(int fd) { count(); return NEXT(fdatasync)(fd); }
ssize_t copy_file_range(int a, off_t* ao, int b, off_t* bo, size_t n, unsigned fl) {
    count();
    return NEXT(copy_file_range)(a, ao, b, bo, n, fl);
}
