// The catalogue of node kinds (internal): how the kernel's transforms and
// bounding boxes treat a node's x, y, z.
#pragma once

enum GmNodeRole {
  GM_ROLE_VALUE,      // left alone (texts, colours, counts, flags)
  GM_ROLE_POINT,      // translated and rotated
  GM_ROLE_DIRECTION,  // rotated only
  GM_ROLE_SPECIAL     // ellipse and circle runs: transformed as a whole run
};

GmNodeRole gmNodeRole(int kind);

// Kinds that belong to a shape-primitive run (2011-2065, 2501-2616).
bool gmNodeIsPrimitive(int kind);
