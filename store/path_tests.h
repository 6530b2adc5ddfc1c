// Tests of paths: whether a file or folder can be written, whether a path lies on the network.
#pragma once

#include "framework/base.h"

#include <functional>

// Whether the path can be written. An existing file is opened for writing (not truncated); in an
// existing folder a temporary file is created and deleted. A missing path is created as an
// empty file, which stays; a missing path ending in a backslash gives false.
bool CanWriteTo(const wchar_t* path);

// Whether the file is not there while its folder is: a database moved away, or the empty
// mount point of a share that is not mounted. A folder that cannot be reached is not "missing"
// here (opening the file then fails by itself).
bool IsMissingFile(const wchar_t* path);
// Whether no file is at the path, its folder there or not: SQLite would create it as a new,
// empty database where it can.
bool IsAbsentFile(const wchar_t* path);

// Whether the path lies on the network: a UNC path (second character a backslash) or a path on
// a remote drive. An empty path is not on the network.
bool IsNetworkPath(const wchar_t* path);

// The drive-type query of IsNetworkPath, given a drive root such as "Q:\"; GetDriveTypeW unless
// replaced. An empty function restores GetDriveTypeW; returns the previous query.
using DriveTypeQuery = std::function<UINT(const wchar_t* root)>;
DriveTypeQuery SetDriveTypeQuery(DriveTypeQuery query);
