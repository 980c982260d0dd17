#pragma once

// What a settings import brought in, for the success message.
struct SettingsImportResult {
    // Entries of the backup's "preferences" object, including those the import skipped.
    int preferenceCount = 0;
    // Presets added or replaced.
    int presetCount = 0;
};
