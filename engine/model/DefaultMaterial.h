// DefaultMaterial.h: the grey material of a mesh without materials (local
// to the model library; the node-walk drawing paths, the set-up's display
// lists and the clipped drawing share it).
#ifndef QX_DEFAULT_MATERIAL_H
#define QX_DEFAULT_MATERIAL_H

// Front ambient 0.1, diffuse 0.5, specular 0.9 (alpha 1) as the current GL
// material.
void qxh_DefaultMaterial();

#endif
