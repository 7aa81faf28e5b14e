/* The interposer: this program defines the C library's allocation, lock and
 * common system-call functions itself, so that every caller in the process
 * (the linked effect, the C++ runtime's operator new) reaches these first.
 * Each counts the call when its thread is counting and then forwards to the
 * C library: the allocator through its __libc_ entry points, everything
 * else through the next definition dlsym finds. Written in C, whose
 * declarations of these functions carry no throw() clauses. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include "tools/validate/RealTimeInterposer.h"

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);

/* Plain, zero-initialised thread-local state: reading it never allocates. */
static _Thread_local int counting;
static atomic_long counted;
static _Atomic(const char*) firstCounted;

static void note(const char* name)
{
    if (!counting)
        return;
    atomic_fetch_add(&counted, 1);
    const char* none = NULL;
    atomic_compare_exchange_strong(&firstCounted, &none, name);
}

/* The next definition of a function, looked up once. */
#define NEXT(name)                                                                                           \
    static __typeof__(&name) real;                                                                           \
    if (real == NULL)                                                                                        \
        *(void**)&real = dlsym(RTLD_NEXT, #name);

/* A function that counts its call and forwards it to the next definition. */
#define FORWARD(type, name, parameters, arguments)                                                           \
    type name parameters                                                                                     \
    {                                                                                                        \
        note(#name);                                                                                         \
        NEXT(name)                                                                                           \
        return real arguments;                                                                               \
    }

void stipple_start_counting(void)
{
    atomic_store(&counted, 0);
    atomic_store(&firstCounted, NULL);
    counting = 1;
}

long stipple_stop_counting(const char** first)
{
    counting = 0;
    *first = atomic_load(&firstCounted);
    return atomic_load(&counted);
}

void* malloc(size_t size)
{
    note("malloc");
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    note("calloc");
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size)
{
    note("realloc");
    return __libc_realloc(pointer, size);
}

void free(void* pointer)
{
    note("free");
    __libc_free(pointer);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    note("aligned_alloc");
    return __libc_memalign(alignment, size);
}

void* memalign(size_t alignment, size_t size)
{
    note("memalign");
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    note("posix_memalign");
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == NULL)
        return ENOMEM;
    *out = pointer;
    return 0;
}

FORWARD(int, pthread_mutex_lock, (pthread_mutex_t * mutex), (mutex))
FORWARD(int, pthread_mutex_trylock, (pthread_mutex_t * mutex), (mutex))
FORWARD(int, pthread_mutex_unlock, (pthread_mutex_t * mutex), (mutex))
FORWARD(int, pthread_rwlock_rdlock, (pthread_rwlock_t * lock), (lock))
FORWARD(int, pthread_rwlock_wrlock, (pthread_rwlock_t * lock), (lock))
FORWARD(int, pthread_rwlock_unlock, (pthread_rwlock_t * lock), (lock))
FORWARD(int, sem_wait, (sem_t * semaphore), (semaphore))
FORWARD(int, sem_post, (sem_t * semaphore), (semaphore))
FORWARD(ssize_t, read, (int fd, void* buffer, size_t size), (fd, buffer, size))
FORWARD(ssize_t, write, (int fd, const void* buffer, size_t size), (fd, buffer, size))
FORWARD(int, close, (int fd), (fd))
FORWARD(void*, mmap, (void* address, size_t length, int protection, int flags, int fd, off_t offset),
        (address, length, protection, flags, fd, offset))
FORWARD(int, munmap, (void* address, size_t length), (address, length))
FORWARD(int, mprotect, (void* address, size_t length, int protection), (address, length, protection))
FORWARD(int, nanosleep, (const struct timespec* duration, struct timespec* remaining), (duration, remaining))
FORWARD(int, clock_nanosleep,
        (clockid_t clock, int flags, const struct timespec* duration, struct timespec* remaining),
        (clock, flags, duration, remaining))
FORWARD(int, usleep, (useconds_t microseconds), (microseconds))
FORWARD(int, sched_yield, (void), ())
FORWARD(int, poll, (struct pollfd * fds, nfds_t count, int timeout), (fds, count, timeout))

/* The raw system call, as futex waits are made: forwarded with the six
 * argument words the kernel takes. */
long syscall(long number, ...)
{
    note("syscall");
    va_list arguments;
    va_start(arguments, number);
    long words[6];
    for (int k = 0; k < 6; ++k)
        words[k] = va_arg(arguments, long);
    va_end(arguments);
    NEXT(syscall)
    return real(number, words[0], words[1], words[2], words[3], words[4], words[5]);
}
