#pragma once
// The page around the program, as its JavaScript side (page.js, audio.js) offers it. Coordinates and
// sizes are in the canvas's backing-store pixels; colours are 0xRRGGBB.

#include <cstdint>

extern "C" {

// Sizes the canvas to the form's client area in CSS pixels and its backing store to that at the device's
// pixel ratio, starts delivering its pointer input, and returns the ratio.
double kordevan_page_attach(int cssWidth, int cssHeight);
void kordevan_page_set_title(const char* title);
void kordevan_page_set_cursor(const char* cssCursor);
// Shows an error box on the page, and writes the message to the console.
void kordevan_page_show_error(const char* title, const char* message);
// Asks for one animation frame, in which the page calls kordevan_paint_frame(), unless one is asked for
// already.
void kordevan_page_request_frame();
// Marks the performance timeline when the board's first frame is on the canvas.
void kordevan_page_first_frame();

void kordevan_canvas_fill_rect(int x, int y, int width, int height, std::uint32_t rgb);
// A font is a CSS font shorthand.
double kordevan_canvas_text_width(const char* text, const char* font);
// The font's ascent and descent, as the line a text of it takes.
double kordevan_canvas_font_ascent(const char* font);
double kordevan_canvas_font_descent(const char* font);
// Draws a text with its top left corner at (x, y), clipped to the rectangle; with a background
// (>= 0), its box of `boxWidth` x `boxHeight` is filled first.
void kordevan_canvas_draw_text(const char* text, const char* font, int x, int y, std::uint32_t rgb, int clipLeft,
                               int clipTop, int clipRight, int clipBottom, std::int32_t background, int boxWidth,
                               int boxHeight);

// Plays 16-bit samples (or 8 and 32) from the program's memory; the page keeps the buffer it makes for
// them, keyed by their address. A clip sounding is cut off after a fade of `fadeMilliseconds`. False
// when the page cannot play them.
bool kordevan_audio_play(const std::uint8_t* samples, int frames, int channels, int bitsPerSample,
                         int samplesPerSecond, int fadeMilliseconds);
// Makes the buffer for samples ahead of their first play, once the page has sound.
void kordevan_audio_prepare(const std::uint8_t* samples, int frames, int channels, int bitsPerSample,
                            int samplesPerSecond);
// Stops the clip sounding after a fade of `fadeMilliseconds`.
void kordevan_audio_stop(int fadeMilliseconds);
bool kordevan_audio_sounding();

}
