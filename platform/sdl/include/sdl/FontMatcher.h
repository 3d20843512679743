#pragma once
// Finds the font file for a font as the program names it, through fontconfig: "Arial" and "Arial Narrow"
// resolve to their metric-compatible families, a Greek charset asks for a font that covers Greek, and a
// name the system does not know gives its default sans font.

#include <map>
#include <string>
#include <tuple>

#include "vcl/Graphics.h"

struct _FcConfig;

namespace sdl {

struct FontFile {
  std::string Path;
  int Index = 0;
  // The file has no bold (italic) face of its own, so the renderer must embolden (slant) it.
  bool SynthesizeBold = false;
  bool SynthesizeItalic = false;
};

// Which fontconfig configuration a matcher reads: one of its own, freed with it, or the process's current
// one, which every library in the process that draws text with fontconfig shares and which is kept until
// the process ends (read from disk once for all of them).
enum class FontConfiguration { Own, Process };

class FontMatcher {
 public:
  explicit FontMatcher(FontConfiguration configuration);
  ~FontMatcher();
  FontMatcher(const FontMatcher&) = delete;
  FontMatcher& operator=(const FontMatcher&) = delete;

  // Throws Exception when the system has no font at all.
  const FontFile& Match(const std::string& family, TFontStyles style, TFontCharset charset);

 private:
  FontFile Lookup(const std::string& family, TFontStyles style, TFontCharset charset) const;

  _FcConfig* config_;
  std::map<std::tuple<std::string, bool, bool, TFontCharset>, FontFile> cache_;
};

}  // namespace sdl
