// Forward declarations of the text module, so headers that only pass fonts, atlases
// and styles around need not include FreeType or the layout code.
#pragma once

namespace engine {

class Font;
class FontLibrary;
class GlyphAtlas;
class AtlasPage;
class TextLayout;
struct FontStack;
struct FontMetrics;
struct GlyphBitmap;
struct AtlasGlyph;
struct AtlasSettings;
struct TextStyle;
struct GlyphQuad;
struct TextLine;
struct TextExtent;
struct TextLayoutResult;

}  // namespace engine
