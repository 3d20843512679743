#pragma once
// Helpers for tests against the page stand-in (page_stand_in.js): reading it, sending it pointer events,
// running its animation frames, and a form of two panels shown on its canvas.

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationFixture.h"
#include "vcl/ExtCtrls.h"

inline int PageInt(const char* script) { return emscripten_run_script_int(script); }

inline std::string PageString(const char* script) {
  const char* text = emscripten_run_script_string(script);
  return text ? text : "";
}

// Two panels side by side that write down their events; A shows a hand over it.
class PanelsForm : public TForm {
 public:
  explicit PanelsForm(TComponent* owner) : TForm(owner, TFormDesign{}) {
    ClientWidth = 200;
    ClientHeight = 100;
    a = MakePanel("A", 10);
    b = MakePanel("B", 110);
    a->Cursor = crHandPoint;
  }

  TPanel* MakePanel(const std::string& name, int left) {
    auto* panel = new TPanel(this);
    panel->Parent = this;
    panel->SetBounds(left, 10, 50, 50);
    panel->Caption = name;
    panel->OnMouseMove = [this, name](TObject*, TShiftState, int, int) { log.push_back(name + " move"); };
    panel->OnMouseDown = [this, name, panel](TObject*, TMouseButton, TShiftState shift, int, int) {
      log.push_back(name + (shift.Contains(ssDouble) ? " double" : " down"));
      panel->Color = RGB(0, 128, 0);  // something to paint
    };
    panel->OnClick = [this, name](TObject*) { log.push_back(name + " click"); };
    return panel;
  }

  TPanel* a;
  TPanel* b;
  std::vector<std::string> log;
};

class PageTest : public ApplicationTest {
 protected:
  void ShowAt(double ratio) {
    emscripten_run_script(("window.devicePixelRatio = " + std::to_string(ratio) + ";").c_str());
    Application->CreateForm(form);
    form->Show();
    Module_RunFrames();
    emscripten_run_script("Module.page.canvas.context.operations = [];");
  }
  void TearDown() override {
    delete form;
    Module_RunFrames();
    emscripten_run_script("window.devicePixelRatio = 1;");
  }
  static int Module_RunFrames() { return PageInt("Module.page.runFrames()"); }
  static void Pointer(const std::string& type, double x, double y, const std::string& options = "{}") {
    emscripten_run_script(
        ("Module.page.pointer('" + type + "', " + std::to_string(x) + ", " + std::to_string(y) + ", " + options + ")")
            .c_str());
  }

  PanelsForm* form = nullptr;
};
