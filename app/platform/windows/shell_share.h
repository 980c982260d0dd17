#pragma once

#include <windows.h>

#include <string>

// Opens the system's share sheet for one file, as Explorer's "Share" entry does: the file's
// shell context menu is asked for its "Windows.ModernShare" verb. Needs COM on the calling thread.
// False, with what failed in `error`, when the shell does not know the file or offers no share.
bool showShellShare(HWND owner, const std::wstring& path, std::wstring& error);
