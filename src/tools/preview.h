#pragma once

namespace horodisk {

class Interaction;

// While the second point of a segment, an infinite line or a circle is chosen, the object
// follows the pointer as a preview mark, computed by the same function the tool will make
// it with, from the first point and the point under the pointer (or the pointer itself).
// Any other moment, and any other tool, shows none.
void UpdatePreview(Interaction& ui);

}  // namespace horodisk
