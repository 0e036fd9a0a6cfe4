// What the library's unload needs of the tracked allocator.
#pragma once

namespace selkar {

// Reports the listed live blocks when MT_SetMode asked for it.
void mt_report_at_unload();

}  // namespace selkar
