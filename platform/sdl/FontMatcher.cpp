/*
 * Turns a family name, style and charset into a font file by asking fontconfig, and remembers the
 * answers. Match looks in its cache first and runs Lookup only for a combination it does not hold.
 * The answer also says whether bold or italic was asked for but is missing from the chosen file,
 * so that the text renderer can imitate it.
 */
#include "sdl/FontMatcher.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "vcl/SysUtils.h"

namespace sdl {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The language whose letters a charset stands for, as fontconfig names it; empty for no particular one.
const char* LanguageOf(TFontCharset charset) {
  switch (charset) {
    case GREEK_CHARSET: return "el";
    default: return "";
  }
}

}  // namespace

// Either branch gives this object one reference of its own, to a freshly loaded configuration or
// to fontconfig's current one, so the destructor's single FcConfigDestroy suits both.
FontMatcher::FontMatcher(FontConfiguration configuration)
    : config_(configuration == FontConfiguration::Own ? FcInitLoadConfigAndFonts() : FcConfigReference(nullptr)) {
  if (!config_) throw Exception("Cannot load the font configuration");
}

FontMatcher::~FontMatcher() { FcConfigDestroy(config_); }

const FontFile& FontMatcher::Match(const std::string& family, TFontStyles style, TFontCharset charset) {
  // Underline and strikeout stay out of the key because they do not affect which file is chosen.
  const auto key = std::make_tuple(family, style.Contains(fsBold), style.Contains(fsItalic), charset);
  auto found = cache_.find(key);
  if (found == cache_.end()) found = cache_.emplace(key, Lookup(family, style, charset)).first;
  return found->second;
}

FontFile FontMatcher::Lookup(const std::string& family, TFontStyles style, TFontCharset charset) const {
  const bool bold = style.Contains(fsBold);
  const bool italic = style.Contains(fsItalic);

  Pattern request(FcPatternCreate());
  FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
  if (const char* language = LanguageOf(charset); *language) {
    FcPatternAddString(request.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
  }
  // Both substitutions must come before FcFontMatch: the first applies the configuration's rules,
  // such as family aliases, and the second fills in what the request still leaves open.
  FcConfigSubstitute(config_, request.get(), FcMatchPattern);
  FcDefaultSubstitute(request.get());

  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config_, request.get(), &result));
  FcChar8* path = nullptr;
  // A family that is not installed does not end here, since fontconfig offers its closest font
  // instead.
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) {
    throw Exception("No font is installed: Kordevan needs one to show \"" + family +
                    "\" (the package fonts-liberation has the fonts it was designed with).");
  }
  FontFile file;
  // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
  file.Path = reinterpret_cast<const char*>(path);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.Index);
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  // A regular file found for a bold request gets imitated bold; a demibold one counts as bold
  // enough. Likewise an oblique file passes for italic.
  file.SynthesizeBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  file.SynthesizeItalic = italic && slant == FC_SLANT_ROMAN;
  return file;
}

}  // namespace sdl
