// Whether DOSBox opens its window (for caldern-comspec, and for the menu,
// which starts no Maximus session that needs one without it): only for an X display on
// this machine whose server answers. A DISPLAY left over from another session (ssh, sudo,
// a re-attached tmux) names a socket nobody listens on, and SDL would then
// fall back to a driver that shows the sysop nothing. Debian's DOSBox uses
// SDL 1.2, which has no Wayland backend: a Wayland session alone means no
// window. A display on another host (ssh's forwarding, "localhost:10") is
// not looked for either: DOSBox runs headless there, as over any ssh.
#pragma once

#include <string_view>

namespace platform::programs {

// The number of a local X display as DISPLAY names it (":0", ":1.0",
// "unix:2"); -1 for anything else.
int LocalDisplayNumber(std::string_view display);

// Whether the X server of DISPLAY answers on /tmp/.X11-unix/X<n> or on its
// twin in the abstract namespace, the two places Xlib tries.
bool DisplayAnswers(std::string_view display);

}  // namespace platform::programs
