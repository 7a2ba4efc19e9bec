#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace zivo::db {

// SQLite's file locking cannot be trusted on a network file system, so a database file there is
// refused; several computers share one database through PostgreSQL instead.

// True for the file-system type (statfs f_type) of a network file system: NFS, SMB/CIFS and the like.
bool isNetworkFileSystemType(quint32 type);

// The file-system type of the file system a folder lies on (statfs f_type); nullopt when it cannot
// be read.
std::optional<quint32> fileSystemType(const QString &folder);

// isNetworkFileSystem (Database.h) answers from the type the probe reads; a folder whose file
// system cannot be read counts as local, and opening the database there reports the real problem.

// What isNetworkFileSystem asks for a folder's file-system type; fileSystemType unless replaced.
// Tests put a probe in its place to see how the program treats a file system they cannot mount.
using FileSystemTypeProbe = std::function<std::optional<quint32>(const QString &folder)>;
// An empty probe restores fileSystemType.
void setFileSystemTypeProbe(FileSystemTypeProbe probe);

} // namespace zivo::db
