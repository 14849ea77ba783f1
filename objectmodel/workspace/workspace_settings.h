// Workspace-wide navigation and fit settings. The fit commands read the
// margins; the navigation keys and zoom tools read the rates.
#pragma once

namespace vesk::schema {
struct ModelParameters;
}

namespace vesk::objectmodel {

inline constexpr int kMarginRelative = 2084;
inline constexpr int kMarginAbsolute = 2085;

struct WorkspaceSettings {
    double zoomRate = 0.5;
    double fitMargin = 0.05;
    double fitAllMargin = 0.02;
    int fitMarginMode = kMarginRelative;
    int fitAllMarginMode = kMarginRelative;
    double smoothZoomRate = 0.98;
    double panRate = 0.75;
    double smoothPanRate = 0.99;
};

// The one copy of the process.
WorkspaceSettings& Settings();

// The model file carries the fit margins and their modes: taken when a
// model is read, written back when it is saved.
void TakeFitSettings(const schema::ModelParameters& parameters);
void GiveFitSettings(schema::ModelParameters& parameters);

} // namespace vesk::objectmodel
