#ifndef PLATFORMLOOK_H
#define PLATFORMLOOK_H

// The forms are laid out in fixed pixels for the Windows dialog font. Other
// desktops default to wider fonts that clip the button and label texts, so
// there the launcher takes a font with the same metrics when one is installed.
namespace PlatformLook {

// Call before the application object exists: on a scaled screen (150 %,
// 200 %) the forms grow with it instead of clipping their texts, and icons
// are drawn from pictures made at the screen's pixel size.
void prepareScaling();

// Call once, after the application object exists and before any window.
void apply();

} // namespace PlatformLook

#endif
