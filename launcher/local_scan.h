#pragma once
// Builds the local file list by scanning the game directory. A name with a '.' anywhere is
// taken as a file and a name without one as a folder, whatever it really is. Files whose
// names begin with "." or "Vuxi" are left out. Entries are named ".\" + path with
// backslashes, the form the index names are looked up in.

#include "launcher/file_list.h"

#include <functional>
#include <string>

using StatusSink = std::function<void(const std::string& text)>;

void ScanGameDirectory(const std::string& gameDirectory, FileList& list, const StatusSink& status);
