// The pictures a space shows under its diagram: raster images (bitmaps stretched over a
// rectangle, window device only) and vector images (a symbol drawn at an offset).
#pragma once

#include "store/record.h"

namespace vesk {

// A bitmap read from a BMP file with its world rectangle; null when the file does not decode
// or another device than the window device is selected. Owned by its IMAGE record (RASTER),
// whose destructor releases it.
void* LoadRasterImage(const char16_t* file, Record* space, double xmin, double ymin, double xmax,
                      double ymax);
void SetRasterImageRectangle(void* raster, double xmin, double ymin, double xmax, double ymax);
void FreeRasterImage(void* raster);
// Stretches the image over its rectangle in the space being drawn, or fills the rectangle with
// the space's background colour; window device only.
void DrawRasterImage(Record* image);
void EraseRasterImage(Record* image);

// Draws the image's symbol at its offset with its own attributes, or in the space's background
// colour.
void DrawVectorImage(Record* image);
void EraseVectorImage(Record* image);

// Whether the space shows any raster or vector image.
bool ShowsBackgroundImages(Record* space);
// The visible raster and vector images of the space, lowest priority first.
void DrawSpaceBackgroundImages(Record* space);

// Projects the space on its window again and draws what it shows: its background images, then
// its graphics.
void ComputeSpaceProjection(Record* space);

} // namespace vesk
