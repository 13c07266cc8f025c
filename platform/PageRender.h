#pragma once
// Drawing the page model. renderPage draws in twips units: the caller scales the painter so
// that one unit is one twip, with the origin at the sheet corner. Nothing is clipped.
#include "platform/PageDocument.h"

#include <QImage>

class QPainter;

namespace platform {

void renderPage(const Page& page, QPainter& painter);
// A page (numbered from 1) as an image at the given dots per inch, white background.
QImage renderImage(const PageDocument& doc, int page, double dpi);
// The same written as PNG (for people to look at). Throws Error on failure.
void savePng(const PageDocument& doc, int page, const QString& path, double dpi = 96);

}  // namespace platform
