/*
 * Supplies the two readers with a results file's default SD path and with conversion errors that
 * name the offending line.
 */
#include "unitclstbl_read.h"

#include "errors.h"
#include "filepaths.h"
#include "numtext.h"

namespace results::detail {

std::string DefaultSDPath(const std::string& Nme) {
    const std::string ext = common::ExtractFileExt(Nme);
    const std::string path = Nme.substr(0, Nme.size() - ext.size()) + ".sdf";
    // Empty when no such file exists; ReadOut keeps this unless a Relation line names a path.
    return common::FileExists(path) ? path : std::string();
}

void ThrowLine(int64_t line, const std::string& what) {
    throw common::EConvertError("Line " + common::IntToStr(line) + ": " + what);
}

} // namespace results::detail

