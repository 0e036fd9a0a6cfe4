// ticpp::Base: place in the parsed text and the conversion failure.
#include "ticpp_base.h"

#include <tinyxml.h>

namespace ticpp {

int Base::Row() const { return GetBasePointer()->Row(); }

int Base::Column() const { return GetBasePointer()->Column(); }

void Base::ThrowConversion(const std::string& text, const std::string& holder) {
  if (holder.empty()) TICPPTHROW("Could not convert \"" << text << "\" to target type");
  TICPPTHROW("Could not convert \"" << text << "\" to target type: " << holder);
}

}  // namespace ticpp
