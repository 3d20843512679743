#include "vcl/ExtCtrls.h"

TPanel::TPanel(TComponent* AOwner) : TControl(AOwner) {}

void TPanel::Paint(TCanvas& canvas) {
  const int width = Width;
  const int height = Height;
  // Light along the top and left, dark along the bottom and right: the panel stands out. The four edges
  // do not overlap; the face inside them is filled with the caption.
  canvas.FillRect({0, 0, width - BevelWidth, BevelWidth}, clBtnHighlight);
  canvas.FillRect({0, BevelWidth, BevelWidth, height - BevelWidth}, clBtnHighlight);
  canvas.FillRect({width - BevelWidth, 0, width, height}, clBtnShadow);
  canvas.FillRect({0, height - BevelWidth, width - BevelWidth, height}, clBtnShadow);
  canvas.TextRect(ClientRect().Inflated(-BevelWidth), Caption, *Font,
                  {THorizontalPlacement::Center, TVerticalPlacement::Center, true, Color, true});
}
