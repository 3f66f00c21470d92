#pragma once

#include <QString>

namespace qv::app {

// The first characters of `path`, as many as `folder` has, equal `folder`
// with case ignored.
bool beginsWithFolder(const QString& path, const QString& folder);

// The save warning's test: `path` begins with `folder` as written, and the
// folder `path` resolves to (symbolic links and ".." followed) begins with
// the resolved `folder`.
bool liesInFolder(const QString& path, const QString& folder);

} // namespace qv::app
