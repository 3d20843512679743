#pragma once

#include "vcl/Controls.h"

// A raised panel with its caption centred both ways. A caption wider than the inside of the bevel is
// drawn in the same font scaled down just enough to fit, so no letter is lost; the font is not changed.
class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* AOwner);
  void Paint(TCanvas& canvas) override;
  bool Opaque() const override { return true; }

  static constexpr int BevelWidth = 1;
};
