#pragma once
// Writing a file whole or not at all.
#include <string>
#include <vector>

namespace common {

// Writes every line followed by LF into a new file beside the target and puts it in place
// only when every write, the flush to disk and the close succeeded; on any failure the file
// that was there is left byte for byte as it was. The folder is synced after, so that the new
// file outlives a power cut; a sync that fails still throws, the new file in place. Only the
// names count against the length limits, not the whole path. A replaced file keeps its mode
// (and its owner where allowed); a new one gets the umask's default. A link stays and its
// target is written, made if it is not there yet. Throws EFCreateError ("Unable to create
// file "%s"").
void SaveLinesToFile(const std::string& path, const std::vector<std::string>& lines);

} // namespace common
