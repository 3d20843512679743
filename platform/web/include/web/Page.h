#pragma once
// The page around the program, as its JavaScript side (page.js, audio.js) offers it. Coordinates and
// sizes are in the canvas's backing-store pixels; colours are 0xRRGGBB.

#include <cstdint>

extern "C" {

// Waits for the rest of the program's memory if the page started the program before it was in (the
// recordings arrive after the code), and says whether it does: the page then calls
// kordevan_memory_arrived(whole) once they are in, or will not come whole. Asked once, by the window.
bool kordevan_page_await_memory();
// Starts delivering the canvas's pointer input, with the buttons held, and watching the screen: when the window's
// size, the page's zoom or the screen's pixel ratio changes what the board fits in, the page calls
// kordevan_screen_changed(); when fonts arrive that change the captions' measures, kordevan_fonts_changed(). A
// press held when the window loses the focus, the page is hidden or put away, or the canvas loses the pointer
// is cancelled (kordevan_pointer's cancel); when the canvas's pixels are gone (its context restored empty) or may
// be (the page back from the back/forward cache), the page calls kordevan_surface_replaced().
void kordevan_page_attach();
// The scale, in device pixels per design pixel, at which a board of designWidth x designHeight fits the page:
// the largest that fits what the screen shows of it (less a margin and the screen's safe areas), capped on
// large screens, times the device's pixel ratio.
double kordevan_page_fit(int designWidth, int designHeight);
// Sizes the canvas's backing store to deviceWidth x deviceHeight pixels and its box to that at the pixel
// ratio of the last fit, centred in the page's area on a whole device pixel.
void kordevan_page_size_canvas(int deviceWidth, int deviceHeight);
void kordevan_page_set_title(const char* title);
void kordevan_page_set_cursor(const char* cssCursor);
// Shows an error box on the page, unless one is shown already: the layer has written the message to the
// console (standard error) either way.
void kordevan_page_show_error(const char* title, const char* message);
// Shows the page's notice that the words cannot be spoken, if the page has one.
void kordevan_page_show_words_missing();
// Asks for one animation frame, in which the page calls kordevan_paint_frame(), unless one is asked for
// already.
void kordevan_page_request_frame();
// Marks the performance timeline when the board's first frame is on the canvas.
void kordevan_page_first_frame();

void kordevan_canvas_fill_rect(int x, int y, int width, int height, std::uint32_t rgb);
// A font is a CSS font shorthand.
double kordevan_canvas_text_width(const char* text, const char* font);
// Draws a text's letters with its top left corner at (x, y) and its baseline `ascent` below, clipped to the
// rectangle.
void kordevan_canvas_draw_text(const char* text, const char* font, int x, int y, int ascent, std::uint32_t rgb,
                               int clipLeft, int clipTop, int clipRight, int clipBottom);

// Plays 16-bit samples (or 8 and 32) from the program's memory; the page keeps the buffer it makes for
// them, keyed by their address. A clip sounding is cut off after a fade of `fadeMilliseconds`. False
// when the page has no sound.
bool kordevan_audio_play(const std::uint8_t* samples, int frames, int channels, int bitsPerSample,
                         int samplesPerSecond, int fadeMilliseconds);
// Makes the buffer for samples ahead of their first play, once the page has sound. The sound service hands
// the page only clips its device takes (WebSoundDevice::Takes), with at least one frame.
void kordevan_audio_prepare(const std::uint8_t* samples, int frames, int channels, int bitsPerSample,
                            int samplesPerSecond);
// Stops the clip sounding after a fade of `fadeMilliseconds`.
void kordevan_audio_stop(int fadeMilliseconds);
bool kordevan_audio_sounding();

}
