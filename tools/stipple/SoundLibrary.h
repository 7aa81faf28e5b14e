// libsndfile keeps the error of a failed open in one process-wide place,
// which another thread's open overwrites. Files are opened under this lock,
// and a failed open's error is read before it is let go.
#pragma once

#include <mutex>

std::mutex& soundLibraryOpening();
