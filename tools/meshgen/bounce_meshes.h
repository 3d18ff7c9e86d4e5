#pragma once
// The meshes of the 3D Bounce scene, built from code: the ship (".qel"), the table and the
// target (ASCII scene subset). Triangles are built in the game's axes (y up, left-handed) with
// front faces counter-clockwise on the screen; the scene files are written z-up, as the loader
// swaps y and z back.

#include <string>
#include <vector>

#include "engine/mesh_vertex.h"

// Nose along +z, about 110 units long, resting a little above y = 0; white, normals unset
// (the game gives it smooth normals).
std::vector<MeshVertex> BuildShip();
// The table's top: 2 triangles at y = −1 spanning ±47.5 in x and z, texture coordinates 0 to 8.
std::vector<MeshVertex> BuildTable();
// A gem standing on y = 0 with flat face normals, radius 40.
std::vector<MeshVertex> BuildTarget();

// The triangles as an ASCII scene file: one mesh, counts before their lists, faces in label
// order, the face and vertex normals, and no transparency.
std::string WriteAseText(const std::vector<MeshVertex>& triangles);

// Writes "ship1.qel", "bounceTable.ASE" and "bounceTarget.ASE" into the folder.
bool WriteBounceMeshes(const std::string& folder, std::string& error);
