#include "tools/stipple/OutputFiles.h"

AtomicFile& OutputFiles::add(const std::string& path)
{
    files.push_back(std::make_unique<AtomicFile>(path, replace));
    return *files.back();
}

void OutputFiles::commitAll()
{
    for (auto& file : files)
        file->commit();
}

std::string OutputFiles::list() const
{
    std::string text;
    for (const auto& file : files)
        text += "wrote " + file->target() + "\n";
    return text;
}
