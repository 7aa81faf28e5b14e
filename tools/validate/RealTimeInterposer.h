/* The interposer's own two entry points (RealTimeInterposer.c). */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void stipple_start_counting(void);
/* The calls counted since the start on this thread; *first names the first. */
long stipple_stop_counting(const char** first);

#ifdef __cplusplus
}
#endif
