#include "FileSystem.h"

#include "Database.h"

#include <QFile>
#include <sys/vfs.h>

namespace zivo::db {

namespace {

FileSystemTypeProbe &probe()
{
    static FileSystemTypeProbe current;
    return current;
}

} // namespace

bool isNetworkFileSystemType(quint32 type)
{
    switch (type) {
    case 0x6969U:     // NFS
    case 0x517BU:     // SMB
    case 0xFF534D42U: // CIFS
    case 0xFE534D42U: // SMB2
    case 0x5346414FU: // AFS
    case 0x73757245U: // Coda
    case 0x564CU:     // NCP
    case 0x01021997U: // 9P
        return true;
    default:
        return false;
    }
}

std::optional<quint32> fileSystemType(const QString &folder)
{
    struct statfs info {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    // The magic numbers are 32 bits wide; f_type is a signed word of the platform's size.
    return static_cast<quint32>(info.f_type);
}

bool isNetworkFileSystem(const QString &folder)
{
    const std::optional<quint32> type = probe() ? probe()(folder) : fileSystemType(folder);
    return type && isNetworkFileSystemType(*type);
}

void setFileSystemTypeProbe(FileSystemTypeProbe replacement)
{
    probe() = std::move(replacement);
}

} // namespace zivo::db
