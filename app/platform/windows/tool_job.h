#pragma once

#include <windows.h>

#include <optional>

// The job object that holds a tool and every process it starts in turn (yt-dlp and the ffmpeg it
// runs). The system ends whatever runs in it when the job's last handle closes, so that the
// program's end, however it comes (a crash included), takes the tools with it. Needs no Qt: the
// Windows tries link it on their own.
namespace ToolJob {

// A new job that ends its processes when its last handle closes; null when the system made none.
// The handle is not inherited: a child holding it would keep the job, and its tools, alive.
HANDLE create();
// Puts the running process `processId` into `job`, with every process it starts from then on.
bool adopt(HANDLE job, DWORD processId);
// Ends every process of the job at once.
bool terminate(HANDLE job);
// How many processes of the job still run; none when the system does not say.
std::optional<DWORD> activeProcesses(HANDLE job);

}  // namespace ToolJob
