#pragma once
// The main window: the calendar board of twelve month panels, seven day panels and a heading line.

#include <string>

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "Vocabulary.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* Owner);

  // Bound by the stored design.
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  // Shared by all 19 panels; the sender's Tag is its panel index.
  void OnPanelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void OnPanelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void OnPanelClick(TObject* Sender);

  TLabel* HeadingLabel;
  TPanel* Panels[PanelCount];

 protected:
  // The Roman numeral of a month panel; empty for any other index.
  static std::string MonthNumeral(int index);
  // The month's name for a month panel; the days' heading, with its colon, for any other index.
  static std::string HeadingText(int index);

 private:
  void FreeControls();
};

extern TForm1* Form1;
