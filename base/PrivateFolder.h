#pragma once
// Folders that only this user may look into (caches, the lock and socket of a running
// program), and removing a folder's tree without ever following a symbolic link.
#include <QString>

namespace PrivateFolder {

// Makes path (mode 0700) when it is missing, its parent being there, and says whether it
// is now a real folder (not a link) of this user's that nobody else may enter; a folder
// of this user's with a wider mode is narrowed to 0700. A folder another user owns, or a
// link in its place, is refused and left alone.
bool ensure(const QString& path);

// Removes path and everything below it. A symbolic link, at path or inside, is removed
// itself and what it points to is left alone. True when nothing is left at path.
bool removeTree(const QString& path);

} // namespace PrivateFolder
