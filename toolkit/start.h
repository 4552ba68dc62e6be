// The toolkit's start: the four steps both programs take before their first
// screen, in this order, for CALDERN and CALDINST alike.
#pragma once

namespace toolkit {

// The default colour pair set and the screen cleared in it, the full screen
// as window with every slot free, the cleared screen pushed for the whole
// run, and the cursor's shape read and the cursor shown.
void Start();

}  // namespace toolkit
