/*
 * Builds a board of nineteen panels and a heading, and answers the mouse on it. FormCreate makes
 * the controls, and the panel handlers then find a panel through its Tag, which equals its place
 * in Panels. A press sets the captions and the heading, a click starts the recording, and both
 * turn part of the panel red; the next move over a panel repaints the whole board and so clears
 * the red. FormClose deletes what FormCreate made, and the handlers need those panels to exist.
 */
#include "Unit1.h"

#include "Playback.h"
#include "Vocabulary.h"

TForm1* Form1;

namespace {

// The top of the first month row.
const int RowTop = 5;

// The form as it was designed: a blue tool window whose size and caption the code replaces.
TFormDesign StoredDesign(TForm1* form) {
  TFormDesign design;
  design.Left = -4;
  design.Top = 762;
  design.BorderStyle = bsToolWindow;
  design.Caption = "Form1";
  design.ClientWidth = 123;
  design.ClientHeight = 92;
  design.Color = clBlue;
  design.Font.Name = "MS Sans Serif";
  design.Font.Height = -21;
  design.Font.Color = clWindowText;
  design.Font.Charset = DEFAULT_CHARSET;
  design.Font.Style = TFontStyles();
  design.Position = poDesktopCenter;
  design.OldCreateOrder = false;
  design.OnCreate = Closure(form, &TForm1::FormCreate);
  design.OnClose = Closure(form, &TForm1::FormClose);
  design.PixelsPerInch = 96;
  design.TextHeight = 24;
  return design;
}

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, StoredDesign(this)) {
  // Null marks a control as not yet created, which is what FreeControls tests before deleting.
  HeadingLabel = nullptr;
  for (TPanel*& panel : Panels) panel = nullptr;
  Height = 290;
  Width = 375;
}

void TForm1::FormCreate(TObject* /*Sender*/) {
  Caption = "Kordevan";

  HeadingLabel = new TLabel(this);
  HeadingLabel->Parent = this;
  HeadingLabel->AutoSize = true;
  HeadingLabel->Alignment = taCenter;
  HeadingLabel->Layout = tlCenter;
  HeadingLabel->Left = 100;
  HeadingLabel->Width = 160;
  HeadingLabel->Height = 40;
  HeadingLabel->Top = 140;
  HeadingLabel->Color = clBlue;
  HeadingLabel->Font->Height = -19;
  HeadingLabel->Font->Size = 14;
  HeadingLabel->Font->Style = TFontStyles() << fsBold;
  HeadingLabel->Font->Color = clWhite;
  HeadingLabel->Font->Name = "Arial";
  HeadingLabel->Font->Charset = GREEK_CHARSET;
  HeadingLabel->Visible = true;
  HeadingLabel->Caption = HeadingAtStart;

  for (int index = 0; index < PanelCount; index++) {
    TPanel* panel = new TPanel(this);
    Panels[index] = panel;
    panel->Parent = this;
    panel->Color = clBlue;
    panel->Cursor = crHandPoint;
    panel->Font->Name = "Arial Narrow";
    panel->Font->Style = TFontStyles() << fsBold;
    panel->Font->Color = clWhite;
    panel->Font->Height = -35;
    panel->Font->Size = 26;
    panel->Width = 58;
    panel->Height = 58;
    panel->Visible = true;
    panel->Tag = index;
    // Day panels get an empty caption here, which the day branch below replaces with an initial.
    panel->Caption = MonthNumeral(index);

    panel->OnClick = Closure(this, &TForm1::OnPanelClick);
    panel->OnMouseMove = Closure(this, &TForm1::OnPanelMouseMove);
    panel->OnMouseDown = Closure(this, &TForm1::OnPanelMouseDown);

    panel->Left = 60 * index + 5;
    panel->Top = RowTop;
    // Months 6 to 11 form the second row: 60 * 6 - 355 = 5 puts index 6 under index 0, and index
    // 11 lands at 305, under index 5.
    if (5 < index && index < FirstDayPanel) {
      panel->Left = 60 * index - 355;
      panel->Top = RowTop + 60;
    }
    // The days take two rows, three above four. Indices 12 to 14 start at 90 * 12 - 1035 = 45, and
    // indices 15 to 18 at 90 * 15 - 1345 = 5; a width of 87 on a step of 90 leaves a gap of 3.
    const bool dayRowOne = FirstDayPanel <= index && index < 15;
    const bool dayRowTwo = 14 < index && index < PanelCount;
    if (dayRowOne || dayRowTwo) {
      panel->Font->Height = -21;
      panel->Font->Size = 16;
      panel->Color = clWhite;
      panel->Font->Color = clBlue;
      panel->Left = dayRowOne ? 90 * index - 1035 : 90 * index - 1345;
      panel->Top = dayRowOne ? 180 : 225;
      panel->Width = 87;
      panel->Height = 29;
      panel->Font->Charset = GREEK_CHARSET;
      panel->Caption = DayInitials[index - FirstDayPanel];
    }
  }
}

void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) { FreeControls(); }

// Each pointer is cleared once its control is deleted, so a second call finds nothing left to
// delete.
void TForm1::FreeControls() {
  if (HeadingLabel != nullptr) delete HeadingLabel;
  HeadingLabel = nullptr;
  for (int index = 0; index < PanelCount; index++) {
    if (Panels[index] != nullptr) delete Panels[index];
    Panels[index] = nullptr;
  }
}

std::string TForm1::MonthNumeral(int index) {
  if (index < 0 || index >= MonthCount) return "";
  return MonthNumerals[index];
}

std::string TForm1::HeadingText(int index) {
  if (index < 0 || index >= MonthCount) return HeadingForDays;
  return MonthNames[index];
}

// Gives the panel under the mouse the reverse of its group's resting colours and every other panel
// its resting colours. The groups need separate loops because they rest in opposite schemes:
// months white on blue, days blue on white.
void TForm1::OnPanelMouseMove(TObject* Sender, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  const int hovered = static_cast<TPanel*>(Sender)->Tag;
  for (int i = 0; i < MonthCount; i++) {
    if (Panels[i]->Tag == hovered) {
      Panels[i]->Color = clWhite;
      Panels[i]->Font->Color = clBlue;
    } else {
      Panels[i]->Color = clBlue;
      Panels[i]->Font->Color = clWhite;
    }
  }
  for (int i = FirstDayPanel; i < PanelCount; i++) {
    if (Panels[i]->Tag == hovered) {
      Panels[i]->Color = clBlue;
      Panels[i]->Font->Color = clWhite;
    } else {
      Panels[i]->Color = clWhite;
      Panels[i]->Font->Color = clBlue;
    }
  }
}

void TForm1::OnPanelMouseDown(TObject* Sender, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/,
                              int /*Y*/) {
  const int pressed = static_cast<TPanel*>(Sender)->Tag;
  HeadingLabel->Left = pressed < MonthCount ? 130 : 100;
  // A pressed day opens to its full name, so index 14 shows DayNames[2], and the loop returns the
  // other days to their initials. Pressing a month therefore closes whichever day was open.
  if (pressed >= FirstDayPanel) Panels[pressed]->Caption = DayNames[pressed - FirstDayPanel];
  for (int i = FirstDayPanel; i < PanelCount; i++) {
    if (i != pressed) Panels[i]->Caption = DayInitials[i - FirstDayPanel];
  }
  HeadingLabel->Caption = HeadingText(pressed);
  Panels[pressed]->Font->Color = clRed;
}

void TForm1::OnPanelClick(TObject* Sender) {
  const int clicked = static_cast<TPanel*>(Sender)->Tag;
  // Recordings are numbered from 1, panels from 0: index 0 plays NUM_1 and index 18 plays NUM_19.
  SoundName = "NUM_" + std::to_string(clicked + 1);
  Panels[clicked]->Color = clRed;
  PlayRecording();
}
