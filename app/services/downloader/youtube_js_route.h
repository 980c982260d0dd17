#pragma once

class ResolvedMediaSource;
class YoutubeJsFallback;

// When the link probe and the download run may take the YouTube.js route for a source.
namespace YoutubeJsRoute {

// A YouTube or YouTube Music source whose video YouTube.js can read from the link.
bool canTake(const YoutubeJsFallback& youtubeJs, const ResolvedMediaSource& source);
// Fails with YoutubeJsFallbackException when the user chose YouTube.js for a YouTube source and
// its script is not there.
void refuseWhenUnavailable(const YoutubeJsFallback& youtubeJs, const ResolvedMediaSource& source);

}  // namespace YoutubeJsRoute
