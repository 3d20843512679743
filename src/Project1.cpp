// Kordevan: learn the Greek names of the months and the days of the week.

#include "Unit1.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

int main(int /*argc*/, char** /*argv*/) {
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
