#pragma once

namespace horodisk {

struct Tangents {
    double theta_1 = 0;  // direction at P towards Q
    double theta_2 = 0;  // direction at Q towards P
};

double FindTangentAtPoint(double X, double Y, double x1, double y1, double xo, double yo);
Tangents FindTangentsAtEndpoints(double xp, double yp, double xq, double yq);

}  // namespace horodisk
