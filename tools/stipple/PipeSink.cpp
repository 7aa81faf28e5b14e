/*
 * Shows libsndfile a seekable file on top of a descriptor that is only ever appended to. The
 * callbacks reach their sink through the user data and share its position and end: a seek moves
 * position alone, and bytes go out only while the two agree.
 */
#include "tools/stipple/PipeSink.h"

#include <cerrno>
#include <unistd.h>

namespace {

PipeSink& sinkOf(void* data)
{
    return *static_cast<PipeSink*>(data);
}

} // namespace

SF_VIRTUAL_IO PipeSink::callbacks()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* data) { return sinkOf(data).end; };
    io.seek = [](sf_count_t offset, int whence, void* data) {
        PipeSink& sink = sinkOf(data);
        sink.position = whence == SEEK_SET   ? offset
                        : whence == SEEK_CUR ? sink.position + offset
                                             : sink.end + offset;
        return sink.position;
    };
    io.read = [](void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.write = [](const void* bytes, sf_count_t count, void* data) -> sf_count_t {
        PipeSink& sink = sinkOf(data);
        if (sink.position != sink.end) {
            // A rewrite of what is already down the pipe: dropped.
            sink.position += count;
            // Claiming the full count makes libsndfile take the dropped update as written.
            return count;
        }
        const char* from = static_cast<const char*>(bytes);
        sf_count_t done = 0;
        // A pipe may accept part of the bytes, so the loop resumes where the last write stopped.
        while (done < count) {
            ssize_t written = ::write(sink.fd, from + done, static_cast<std::size_t>(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // A write of 0 bytes sets no errno; EPIPE keeps failure() from returning 0 then.
                sink.error = written < 0 ? errno : EPIPE;
                break;
            }
            done += written;
        }
        // Counts what really went out, even when a write failed partway.
        sink.end += done;
        sink.position = sink.end;
        return done;
    };
    io.tell = [](void* data) { return sinkOf(data).position; };
    return io;
}
