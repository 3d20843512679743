#pragma once

#include <optional>

#include "vcl/Controls.h"

// A line of text. With AutoSize the label on a form takes the size of its text as the font renders it,
// keeping its left edge (no text, no size); it is opaque, painted in Color behind the text.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);
  void Paint(TCanvas& canvas) override;
  bool Opaque() const override { return true; }

  Property<bool> AutoSize;
  Property<TAlignment> Alignment;
  Property<TTextLayout> Layout;

 protected:
  void TextChanged() override;
  void BoundsChanged() override;

 private:
  // Takes the text's size, measuring it only when the text, the font or AutoSize changed since.
  void AdjustBounds();
  void Remeasure();
  std::optional<TSize> measured_;
  bool adjusting_ = false;
};
