// Kordevan: learn the Greek names of the months and the days of the week.

#include "Unit1.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "winapi/WinBase.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previousInstance*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  try {
    Application->Initialize();
    Application->Title = "Kordevan";
    Application->CreateForm(Form1);
    Application->Run();
  } catch (Exception& exception) {
    Application->ShowException(&exception);
    // The user has been told; the exit status says so too.
    return 1;
  }
  return 0;
}
