// Turns the library's description of one video into the payload the application reads. The
// application checks every value again, so this only gathers them under its key names.

function codecsOf(mimeType) {
  const match = /codecs="([^"]*)"/.exec(mimeType || '');
  return match ? match[1].split(',').map((codec) => codec.trim()).filter(Boolean) : [];
}

function describeFormat(format) {
  return {
    formatId: format.is_drc ? `${format.itag}-drc` : String(format.itag),
    url: format.url,
    mimeType: format.mime_type,
    hasVideo: Boolean(format.has_video),
    hasAudio: Boolean(format.has_audio),
    codecs: codecsOf(format.mime_type),
    width: format.width,
    height: format.height,
    averageBitrate: format.average_bitrate,
    bitrate: format.bitrate,
    contentLength: format.content_length,
    language: format.language,
    qualityLabel: format.quality_label,
    isDrc: Boolean(format.is_drc),
    fps: format.fps,
    audioChannels: format.audio_channels,
    audioSampleRate: format.audio_sample_rate,
    isDrm: Array.isArray(format.drm_families) && format.drm_families.length > 0,
    isOtf: Boolean(format.is_type_otf),
  };
}

function describeCaption(track) {
  return {
    languageCode: track.language_code,
    baseUrl: track.base_url,
    name: track.name ? track.name.toString() : undefined,
    isAutomatic: track.kind === 'asr',
  };
}

// Smallest first, so that the last one is the best, as in yt-dlp's lists.
function describeThumbnails(thumbnails) {
  return [...(thumbnails || [])]
    .sort((a, b) => (a.width || 0) - (b.width || 0))
    .map((thumbnail) => ({ url: thumbnail.url, width: thumbnail.width, height: thumbnail.height }));
}

export function describeVideo(info, identity) {
  const status = info.playability_status;
  if (status && status.status && status.status !== 'OK') {
    throw new Error(status.reason || `YouTube refused playback (${status.status})`);
  }
  const basic = info.basic_info || {};
  const streaming = info.streaming_data || {};
  const formats = [...(streaming.formats || []), ...(streaming.adaptive_formats || [])];
  return {
    ...identity,
    isLive: Boolean(basic.is_live),
    videoId: basic.id,
    title: basic.title,
    description: basic.short_description,
    duration: basic.duration,
    channel: basic.author || (basic.channel && basic.channel.name),
    thumbnails: describeThumbnails(basic.thumbnail),
    captions: ((info.captions && info.captions.caption_tracks) || []).map(describeCaption),
    formats: formats.map(describeFormat),
  };
}
